// Built and run by scripts/fuzz.sh; by hand: CXX=clang++ cmake -S . -B /tmp/fuzzbuild -DCOURSE_FUZZ=ON
//   -DCOURSE_TESTS=OFF && cmake --build /tmp/fuzzbuild --target module_parser_fuzz
// Run: /tmp/fuzzbuild/fuzz/module_parser_fuzz -max_total_time=20 CORPUS_DIR (seed it with module files)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "stage/ModuleParser.h"

// Any bytes must come back as a module or as nothing, without a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto module = stage::parseModule(bytes);
    if (!module) return 0;
    // An accepted module holds what the reader promises: its root and every symbol a placement
    // names are in the library, and every placement stands on frames of its owner.
    if (!module->symbol(module->root)) __builtin_trap();
    for (const auto& [name, symbol] : module->symbols)
        for (const stage::Placement& p : symbol.children) {
            const auto* ref = std::get_if<std::string>(&p.content);
            if ((ref && !module->symbol(*ref)) || p.firstFrame < 1 || p.firstFrame > p.lastFrame ||
                p.lastFrame > symbol.frames)
                __builtin_trap();
        }
    return 0;
}
