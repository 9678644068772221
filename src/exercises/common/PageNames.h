// The instance and symbol names every exercise page shares: its buttons and its popups. The
// pages find their clips by them and the content builder places them under them.
#pragma once

namespace exercises {

inline constexpr const char* kCheckButton = "checkBtn";
inline constexpr const char* kAgainButton = "againBtn";
inline constexpr const char* kGoodSymbol = "Good";
inline constexpr const char* kWrongSymbol = "Wrong";
inline constexpr const char* kExitButton = "exitTry";

}  // namespace exercises
