// The page navigators' own recordings, relative to their module's folder: the navigator plays
// them and the content builder makes them.
#pragma once

namespace shell {

inline constexpr const char* kPracticeOpen = "sounds/pracrice/add1-a.mp3";
inline constexpr const char* kPracticeNext = "sounds/pracrice/add1-b.mp3";
inline constexpr const char* kReviewOpen = "sounds/review/add2.mp3";

}  // namespace shell
