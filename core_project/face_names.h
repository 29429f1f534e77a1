#pragma once

// The face names the program asks for, in UTF-8: the default face of the
// preview page and of the tabs and the About dialog.
namespace faces {

inline constexpr char kProportionalGothic[] = "ＭＳ Ｐゴシック";

} // namespace faces
