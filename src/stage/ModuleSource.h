// Opening and checking a module file, for the loader and for the program's first module: the file
// comes through the application folder's one opening path, and the module must be well formed and
// name only classes the program has for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "stage/AppFile.h"
#include "stage/ClassRegistry.h"
#include "stage/LoadFailure.h"
#include "stage/ModuleData.h"

namespace stage {

// "intro" and "intro.json" both name the file "intro.json".
std::string moduleFileOf(std::string_view path);
// The module path of a module file: "intro.json" → "intro".
std::string modulePathOf(std::string_view file);

// Opens the module file; the failure when it cannot be opened or is too large to be a module.
std::optional<AppFile> openModuleFile(const std::filesystem::path& appDir, const std::string& file,
                                      LoadFailure& failure);

// The module the bytes hold, or nothing with the failure filled in. Where the registry requires
// known classes, a module for which it has classes is damaged if it names one it does not have.
std::optional<ModuleData> checkModule(std::string_view bytes, const std::string& file, const ClassRegistry& classes,
                                      LoadFailure& failure);

}  // namespace stage
