#pragma once
// How many cores this process may run on.

namespace eng {

/// The cores this process may run on (fewer than the machine's when it is pinned to some); at least 1.
[[nodiscard]] unsigned usableCores();

}  // namespace eng
