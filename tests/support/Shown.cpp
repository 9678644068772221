/*
 * Collects text and picture words by walking the display tree depth first, each clip before its
 * children, and joining what it finds with spaces. The recordings list is read separately, from a
 * tab-separated file.
 */
#include "support/Shown.h"

#include <fstream>
#include <functional>

#include "stage/TextField.h"

namespace support {

namespace {

void walk(const stage::Clip& clip, const std::function<void(const stage::Clip&)>& visit) {
    // A hidden clip hides its whole subtree, so starting from one yields an empty string.
    if (!clip.visible()) return;
    visit(clip);
    for (const auto& child : clip.children()) walk(*child, visit);
}

void append(std::string& out, const std::string& s) {
    if (s.empty()) return;
    if (!out.empty()) out += " ";
    out += s;
}

}  // namespace

std::string textsIn(const stage::Clip& clip) {
    std::string out;
    walk(clip, [&](const stage::Clip& c) {
        if (const stage::TextField* t = c.text()) append(out, t->text());
    });
    return out;
}

std::string picturesIn(const stage::Clip& clip) {
    std::string out;
    walk(clip, [&](const stage::Clip& c) {
        for (const stage::Primitive& p : c.graphics().primitives())
            if (p.kind == stage::Primitive::Kind::Picture) append(out, p.word);
    });
    return out;
}

std::map<std::string, std::string> recordingPhrases(const std::filesystem::path& appDir) {
    std::map<std::string, std::string> out;
    std::ifstream in(appDir / "recordings.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        // Only the first tab splits, so later ones stay in the phrase. Lines without a tab are
        // skipped, a repeated path keeps its last phrase, and a missing file gives an empty map.
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

}  // namespace support
