/*
 * Turns a module's path into its file name and back, opens that file, and checks the bytes read
 * from it. The caller opens first, reads the bytes itself and hands them to the check, as
 * Stage::openMain does. Both steps begin by overwriting the caller's LoadFailure, so the return
 * value, not the failure, tells whether they succeeded.
 */
#include "stage/ModuleSource.h"

#include "stage/ModuleParser.h"
#include "stage/Report.h"

namespace stage {

std::string moduleFileOf(std::string_view path) {
    return path.ends_with(".json") ? std::string(path) : std::string(path) + ".json";
}

std::string modulePathOf(std::string_view file) {
    // "intro.json" has 10 characters, so 5 are kept. One suffix goes at most: "a.json.json" gives
    // "a.json".
    return std::string(file.ends_with(".json") ? file.substr(0, file.size() - 5) : file);
}

std::optional<AppFile> openModuleFile(const std::filesystem::path& appDir, const std::string& file,
                                      LoadFailure& failure) {
    failure = LoadFailure{modulePathOf(file), file, LoadFailure::Kind::Damaged, {}};
    AppFileResult opened = openAppFile(appDir, file);
    if (!opened.file) {
        failure.kind = opened.problem == FileProblem::Missing ? LoadFailure::Kind::Missing : LoadFailure::Kind::Refused;
        failure.reason = opened.reason;
        return std::nullopt;
    }
    // A file too big to be a module is not read at all.
    if (opened.file->size > kMaxModuleBytes) {
        failure.kind = LoadFailure::Kind::Damaged;
        failure.reason = "the file is larger than 64 MiB";
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, hence the std::move.
    return std::move(opened.file);
}

std::optional<ModuleData> checkModule(std::string_view bytes, const std::string& file, const ClassRegistry& classes,
                                      LoadFailure& failure) {
    failure = LoadFailure{modulePathOf(file), file, LoadFailure::Kind::Damaged, {}};
    ModuleError error;
    auto data = parseModule(bytes, &error);
    if (!data) {
        failure.reason = error.describe();
        return std::nullopt;
    }
    const std::string& module = failure.module;
    // Where the registry has no classes for the module, its class names pass unchecked, and
    // Stage::build makes those clips without a script.
    if (classes.knownClassesRequired() && classes.countIn(module) > 0)
        for (const auto& [name, symbol] : data->symbols)
            if (!symbol.className.empty() && !classes.find(module, symbol.className)) {
                failure.reason = "symbols." + shownName(name) + ".class: this program has no class \"" +
                                 shownName(symbol.className) + "\" for this file";
                return std::nullopt;
            }
    return data;
}

}  // namespace stage
