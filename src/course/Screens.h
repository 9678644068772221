// The screens of the level chain: the instance name each level hands over to and the paths to
// them from the main movie's root, shared by the shell, the content builder, the tests and the
// benchmarks.
#pragma once

#include <string>
#include <string_view>

namespace course {

// Every level puts its loader, under this name, on top of its children.
inline constexpr std::string_view kLoaderName = "loader";

// The preloader on the main movie's root, and the clip of each loaded module's root that the
// level above hands over to.
inline constexpr std::string_view kSceneName = "mainScene_mc";
inline constexpr std::string_view kIntroName = "mainIntro_mc";
inline constexpr std::string_view kMenuName = "mainMenu_mc";
inline constexpr std::string_view kHostName = "mainTab_mc";

// The path of a level's loader: `level` + "/loader".
inline std::string loaderOf(std::string_view level) { return std::string(level) + "/" + std::string(kLoaderName); }

// Paths of the screens from the main movie's root, each shown by the loader of the one before.
inline const std::string kSceneScreen{kSceneName};
inline const std::string kIntroScreen = loaderOf(kSceneScreen) + "/" + std::string(kIntroName);
inline const std::string kMenuScreen = loaderOf(kIntroScreen) + "/" + std::string(kMenuName);
inline const std::string kHostScreen = loaderOf(kMenuScreen) + "/" + std::string(kHostName);
// The host's loader, which shows a section, story or dictionary module.
inline const std::string kHostLoader = loaderOf(kHostScreen);

}  // namespace course
