#pragma once
// The reader of scene files: symbols (clips, shapes, texts, pictures) checked field by field.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/StrictJson.hpp"
#include "engine/scene/Symbol.hpp"

namespace eng {

/// A scene file that cannot be used; the message names the file and the symbol.
class SceneError : public FormatError {
public:
    using FormatError::FormatError;
};

/// Longest timeline a clip may have.
inline constexpr int kMaxSceneFrames = 100000;

/// "FILE: WHAT", the form of every message about a whole scene file.
[[nodiscard]] std::string fileMessage(const std::string& origin, const std::string& what);
/// "FILE: symbol "NAME" at FIELD: WHAT" (no " at" part when `at` is empty).
[[nodiscard]] std::string symbolMessage(const std::string& origin, const std::string& symbol, const std::string& at,
                                        const std::string& what);

/// The symbols of one scene text (`origin` names it in messages), each checked on its own;
/// references between symbols are the library's to check. Throws SceneError.
[[nodiscard]] std::vector<Symbol> parseScene(std::string_view text, const std::string& origin);

}  // namespace eng
