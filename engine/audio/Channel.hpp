#pragma once
// A playing sound's handle, apart from the sound service: a part that keeps one (to stop its loop
// later) need not compile the service.
#include <cstdint>

namespace eng {

using ChannelId = std::int64_t;  ///< 0 = nothing playing

}  // namespace eng
