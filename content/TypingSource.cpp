/*
 * Turns a page's entry in typing.json into the content to show, using the catalogue row as the
 * reference for how many fields there are and which answers fill them. Fields are checked one by
 * one in answer order, and the list of sounds is built from them afterwards.
 */
#include "TypingSource.h"

namespace content {

using namespace source;

TypingContent typingContentOf(const exercises::TypingPage& row, const std::filesystem::path& source) {
    const SourceFile file(source, row.unit, "typing.json");
    const Entry e = file.page(row.section, row.className);
    const Json& j = *e.json;
    onlyKeys(e, j, {"instruction", "fields"}, "the page");
    TypingContent c;
    c.instruction = text(e, j, "instruction", "the page", true);
    const Json& fields = list(e, j, "fields");
    // An absent "fields" reads as an empty list, so it is refused here too unless the row has no
    // answers. Equal sizes also make row.answers[n] valid in the loop.
    if (fields.size() != row.answers.size())
        e.refuse("has " + std::to_string(fields.size()) + " fields where the page has " +
                 std::to_string(row.answers.size()));
    const bool speaks = row.wordSounds.has_value();
    for (std::size_t n = 0; n < fields.size(); ++n) {
        const std::string what = "field inPut" + std::to_string(n);
        const Json& f = fields[n];
        if (!f.is_object()) e.refuse(what + " must be an object");
        onlyKeys(e, f, {"text", "says", "picture"}, what);
        TypingField out{text(e, f, "text", what, true), text(e, f, "says", what, speaks),
                        text(e, f, "picture", what, false)};
        const std::size_t gap = out.text.find('_');
        // The second search starts just past the first gap, so "m_p" passes while "map" and "m__"
        // are refused.
        if (gap == std::string::npos || out.text.find('_', gap + 1) != std::string::npos)
            e.refuse(what + ": \"" + out.text + "\" needs exactly one _ where the field stands");
        if (!speaks && !out.says.empty()) e.refuse(what + " says something on a page without word-sound buttons");
        // The answer replaces the underscore: "m_p" with "a" becomes "map", which must equal what
        // the button says, ignoring case.
        if (speaks) {
            std::string filled = out.text;
            filled.replace(gap, 1, row.answers[n]);
            if (lowered(filled) != lowered(out.says))
                e.refuse(what + ": \"" + out.text + "\" with its answer \"" + std::string(row.answers[n]) +
                         "\" reads \"" + filled + "\", not \"" + out.says + "\"");
        }
        c.fields.push_back(std::move(out));
    }
    if (speaks) {
        c.sounds.push_back(c.instruction);
        for (const TypingField& f : c.fields) c.sounds.push_back(f.says);
        // The instruction takes sound 0, so a page with 8 fields needs a count of 9.
        if (static_cast<int>(c.sounds.size()) != row.wordSounds->count)
            e.refuse("says " + std::to_string(c.sounds.size()) + " things where the page has " +
                     std::to_string(row.wordSounds->count) + " word-sound buttons");
    }
    return c;
}

}  // namespace content
