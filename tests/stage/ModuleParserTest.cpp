// The strict module reader: hostile and malformed files yield nothing, well-formed ones read
// into exactly what they say, and each size limit holds at its edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/AppFile.h"
#include "stage/ModuleParser.h"

namespace stage {
namespace {

// A module whose root symbol "Root" has `frames` frames and the given placements; `more` adds
// further symbols (",\"B\":{...}").
std::string module(const std::string& children, int frames = 3, const std::string& more = "") {
    // The pieces are pasted in unescaped and unchecked, which lets a test put broken text
    // anywhere. With kBox and 0 frames the root symbol becomes
    // {"frames":0,"children":[{"shape":[]}]}. `more` lands straight after the root's closing
    // brace, so it has to bring its own leading comma.
    return R"({"format":1,"root":"Root","symbols":{"Root":{"frames":)" + std::to_string(frames) + R"(,"children":[)" +
           children + "]}" + more + "}}";
}

// Joins n copies with commas between them and none at the end, as JSON needs: "x" three times
// gives "x,x,x", and n = 0 gives an empty string.
std::string repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// The smallest placement the reader accepts: a shape without primitives. Rows that use it as
// filler are therefore refused for their other content, not for this.
const std::string kBox = R"({"shape":[]})";

// A file that must be refused, with a label that identifies the row in a failure message.
struct Rejected {
    const char* label;
    std::string json;
};

TEST(ModuleParser, RejectsMalformedAndHostileFiles) {
    // Most rows break one rule in an otherwise valid file. "clips explode" is short text that
    // would unfold into 1 + 100 + 100 * 100 + 100 * 100 * 100 = 1010101 clips, far over the limit
    // of 200000. "deep nesting" is balanced JSON, refused for its depth. In the UTF-8 rows, C3
    // opens a two-byte character that the closing quote cuts off, and C0 AF is a two-byte spelling
    // of "/", which UTF-8 forbids. A frame count of 2.0 is refused although its value is whole.
    const std::vector<Rejected> rows = {
        {"empty", ""},
        {"not json", "module"},
        {"truncated", module(kBox).substr(0, 40)},
        {"trailing garbage", module(kBox) + "x"},
        {"top level array", "[]"},
        {"missing format", R"({"root":"Root","symbols":{"Root":{}}})"},
        {"unknown format", R"({"format":2,"root":"Root","symbols":{"Root":{}}})"},
        {"format as text", R"({"format":"1","root":"Root","symbols":{"Root":{}}})"},
        {"missing root", R"({"format":1,"symbols":{"Root":{}}})"},
        {"root not a symbol", R"({"format":1,"root":"Main","symbols":{"Root":{}}})"},
        {"root not a string", R"({"format":1,"root":1,"symbols":{"Root":{}}})"},
        {"symbols an array", R"({"format":1,"root":"Root","symbols":[]})"},
        {"unknown top key", R"({"format":1,"root":"Root","symbols":{"Root":{}},"extra":0})"},
        {"duplicate key", R"({"format":1,"root":"Root","symbols":{"Root":{"frames":1,"frames":2}}})"},
        {"duplicate symbol", R"({"format":1,"root":"Root","symbols":{"Root":{},"Root":{}}})"},
        {"empty symbol name", module(kBox, 3, R"(,"":{})")},
        {"symbol not an object", module(kBox, 3, R"(,"B":[])")},
        {"unknown symbol key", module(kBox, 3, R"(,"B":{"frame":1})")},
        {"empty class", module(kBox, 3, R"(,"B":{"class":""})")},
        {"frames zero", module(kBox, 0)},
        {"frames too many", module(kBox, 10001)},
        {"symbol frames fractional", R"({"format":1,"root":"Root","symbols":{"Root":{"frames":2.0}}})"},
        {"children not array", R"({"format":1,"root":"Root","symbols":{"Root":{"children":{}}}})"},
        // Placements.
        {"placement typo", module(R"({"shape":[],"scalex":2})")},
        {"no content", module(R"({"x":1})")},
        {"two contents", module(R"({"shape":[],"symbol":"Root"})")},
        {"unknown symbol", module(R"({"symbol":"Missing"})")},
        {"x as text", module(R"({"shape":[],"x":"1"})")},
        {"x too far", module(R"({"shape":[],"x":100000.5})")},
        {"y too far negative", module(R"({"shape":[],"y":-100001})")},
        {"huge number", module(R"({"shape":[],"x":1e400})")},
        {"scale too big", module(R"({"shape":[],"scaleX":1e6})")},
        {"alpha above 1", module(R"({"shape":[],"alpha":1.5})")},
        {"alpha negative", module(R"({"shape":[],"alpha":-0.1})")},
        {"visible as number", module(R"({"shape":[],"visible":1})")},
        {"name as number", module(R"({"shape":[],"name":3})")},
        {"frames start at 0", module(R"({"shape":[],"frames":[0,2]})")},
        {"frames reversed", module(R"({"shape":[],"frames":[3,2]})")},
        {"frames beyond owner", module(R"({"shape":[],"frames":[1,4]})")},
        {"frames one number", module(R"({"shape":[],"frames":[1]})")},
        {"frames fractional", module(R"({"shape":[],"frames":[1,1.5]})")},
        {"frames huge", module(R"({"shape":[],"frames":[1,18446744073709551615]})")},
        // Shapes.
        {"shape not array", module(R"({"shape":{}})")},
        {"primitive no kind", module(R"({"shape":[{"fill":"#ffffff"}]})")},
        {"primitive two kinds", module(R"({"shape":[{"rect":[0,0,1,1],"ellipse":[0,0,1,1]}]})")},
        {"primitive unknown key", module(R"({"shape":[{"rect":[0,0,1,1],"colour":"#ffffff"}]})")},
        {"rect three numbers", module(R"({"shape":[{"rect":[0,0,1]}]})")},
        {"rect negative width", module(R"({"shape":[{"rect":[0,0,-1,1]}]})")},
        {"rect too tall", module(R"({"shape":[{"rect":[0,0,1,100001]}]})")},
        {"radius on a rect", module(R"({"shape":[{"rect":[0,0,1,1],"radius":1}]})")},
        {"roundRect no radius", module(R"({"shape":[{"roundRect":[0,0,1,1]}]})")},
        {"radius negative", module(R"({"shape":[{"roundRect":[0,0,1,1],"radius":-1}]})")},
        {"path one point", module(R"({"shape":[{"path":[[0,0]]}]})")},
        {"path point of three", module(R"({"shape":[{"path":[[0,0],[1,1,1]]}]})")},
        {"fill short hex", module(R"({"shape":[{"rect":[0,0,1,1],"fill":"#fff"}]})")},
        {"fill bad digit", module(R"({"shape":[{"rect":[0,0,1,1],"fill":"#ffffgf"}]})")},
        {"fillAlpha without fill", module(R"({"shape":[{"rect":[0,0,1,1],"fillAlpha":0.5}]})")},
        {"fillAlpha above 1", module(R"({"shape":[{"rect":[0,0,1,1],"fill":"#000000","fillAlpha":2}]})")},
        {"stroke no colour", module(R"({"shape":[{"rect":[0,0,1,1],"stroke":{"width":2}}]})")},
        {"stroke negative width", module(R"({"shape":[{"rect":[0,0,1,1],"stroke":{"width":-2,"color":"#000000"}}]})")},
        {"stroke unknown key", module(R"({"shape":[{"rect":[0,0,1,1],"stroke":{"color":"#000000","cap":1}}]})")},
        // Text fields.
        {"text not object", module(R"({"text":"hello"})")},
        {"text unknown key", module(R"({"text":{"txt":"hello"}})")},
        {"font size zero", module(R"({"text":{"size":0}})")},
        {"font size too big", module(R"({"text":{"size":501}})")},
        {"text too long", module(R"({"text":{"text":")" + std::string(10001, 'a') + R"("}})")},
        {"text ill-formed UTF-8", module(R"({"text":{"text":"caf)"
                                         "\xC3"
                                         R"("}})")},
        {"text overlong UTF-8", module(R"({"text":{"text":")"
                                       "\xC0\xAF"
                                       R"("}})")},
        {"text lone surrogate", module(R"({"text":{"text":"\ud800"}})")},
        {"text align unknown", module(R"({"text":{"align":"middle"}})")},
        {"maxChars negative", module(R"({"text":{"maxChars":-1}})")},
        {"font empty", module(R"({"text":{"font":""}})")},
        {"text width negative", module(R"({"text":{"width":-5}})")},
        // Images.
        {"image no size", module(R"({"image":{"path":"images/cat.png"}})")},
        {"image absolute", module(R"({"image":{"path":"/etc/passwd","width":1,"height":1}})")},
        {"image parent", module(R"({"image":{"path":"images/../../cat.png","width":1,"height":1}})")},
        {"image NUL", module(R"({"image":{"path":"images/cat.png\u0000.txt","width":1,"height":1}})")},
        {"picture no word", module(R"({"picture":{"emoji":"\ud83d\udc31","width":1,"height":1}})")},
        {"picture empty word", module(R"({"picture":{"emoji":"\ud83d\udc31","word":"","width":1,"height":1}})")},
        {"picture no emoji", module(R"({"picture":{"word":"cat","width":1,"height":1}})")},
        {"picture no size", module(R"({"picture":{"emoji":"\ud83d\udc31","word":"cat"}})")},
        {"picture and image",
         module(
             R"({"picture":{"emoji":"x","word":"cat","width":1,"height":1},"image":{"path":"a.png","width":1,"height":1}})")},
        // Symbol graph.
        {"symbol contains itself", module(R"({"symbol":"Root"})")},
        {"cycle through two",
         module(R"({"symbol":"A"})", 3, R"(,"A":{"children":[{"symbol":"B"}]},"B":{"children":[{"symbol":"A"}]})")},
        {"cycle outside root", module(kBox, 3, R"(,"A":{"children":[{"symbol":"A"}]})")},
        {"clips explode", module(repeat(R"({"symbol":"A"})", 100), 3,
                                 R"(,"A":{"children":[)" + repeat(R"({"symbol":"B"})", 100) +
                                     R"(]},"B":{"children":[)" + repeat(kBox, 100) + "]}")},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& row : rows) {
        // A new error for each row, so a reason left by the row before cannot hide a missing one.
        ModuleError error;
        // EXPECT rather than ASSERT lets the remaining rows run after one fails.
        EXPECT_FALSE(parseModule(row.json, &error)) << row.label;
        EXPECT_FALSE(error.what.empty()) << row.label << ": no reason given";
    }
}

// A refused file with the exact place and reason to be reported. The texts are compared in full,
// so rewording a message in the reader means changing its row here.
struct Explained {
    const char* label;
    std::string json;
    // `where` may be empty: a file with no text has no place to point at.
    std::string where, what;
};

// A refused file says what is wrong and where: a field path, or a line and column for text that
// is not JSON.
TEST(ModuleParser, SaysWhatIsWrongAndWhere) {
    // Columns count from 1. In "cut short" the last line has 13 characters, and column 14 is just
    // past them. In "nesting" the outer brace is level 1, so 31 brackets reach level 32 and the
    // 32nd is one too many; after the four characters of "x": it stands at column 36. List indexes
    // in field paths count from 0, so children[1] is the second placement. The upper bound 3 in
    // the frames message is the root's default frame count from module().
    const std::vector<Explained> rows = {
        {"empty", "", "", "the file is empty"},
        {"cut short", "{\n  \"format\": 1,\n  \"root\": \"Ro", "line 3, column 14",
         "not JSON: syntax error while parsing value - invalid string: missing closing quote; last read: '\"Ro'"},
        {"nesting", "{\n\"x\":" + std::string(40, '['), "line 2, column 36", "nests deeper than 32 levels"},
        {"duplicate key", R"({"format":1,"root":"Root","symbols":{"Root":{"frames":1,"frames":2}}})",
         "symbols.Root.frames", "appears twice in one object"},
        {"duplicate key in a list", module(R"({"shape":[]},{"shape":[],"x":1,"x":2})"), "symbols.Root.children[1].x",
         "appears twice in one object"},
        {"missing format", R"({"root":"Root","symbols":{"Root":{}}})", "format", "is missing"},
        {"unknown format", R"({"format":2,"root":"Root","symbols":{"Root":{}}})", "format",
         "must be a whole number from 1 to 1"},
        {"root not a symbol", R"({"format":1,"root":"Main","symbols":{"Root":{}}})", "root",
         "names no symbol of this file: \"Main\""},
        {"placement typo", module(R"({"shape":[]},{"shape":[],"scalex":2})"), "symbols.Root.children[1].scalex",
         "is not a key this object may hold"},
        {"coordinate out of range", module(R"({"shape":[{"rect":[0,0,5,-1]}]})"),
         "symbols.Root.children[0].shape[0].rect[3]", "must be a number from 0 to 100000"},
        {"colour", module(R"({"text":{"color":"red"}})"), "symbols.Root.children[0].text.color",
         "must be a colour written #rrggbb"},
        {"frames past the owner", module(R"({"shape":[],"frames":[2,4]})"), "symbols.Root.children[0].frames",
         "must be [first, last] with 1 <= first <= last <= 3"},
        {"image leaving the folder", module(R"({"image":{"path":"../cat.png","width":1,"height":1}})"),
         "symbols.Root.children[0].image.path", "must be a plain relative path inside the application folder"},
        {"unknown symbol", module(R"({"shape":[]},{"symbol":"Nope"})"), "symbols.Root.children[1].symbol",
         "names no symbol of this file: \"Nope\""},
        {"cycle", module(kBox, 3, R"(,"A":{"children":[{"symbol":"A"}]})"), "symbols.A.children[0].symbol",
         "places \"A\", which contains this symbol: a symbol cannot hold itself"},
    };
    for (const auto& row : rows) {
        // Declared inside the loop so that the place and reason compared below can only come from
        // this row's file.
        ModuleError error;
        EXPECT_FALSE(parseModule(row.json, &error)) << row.label;
        EXPECT_EQ(error.where, row.where) << row.label;
        EXPECT_EQ(error.what, row.what) << row.label;
    }
}

// A file that must be read, and a check of the data it gave. The check runs only once parsing has
// succeeded.
struct Accepted {
    const char* label;
    std::string json;
    std::function<void(const ModuleData&)> check;
};

// Gives the root's single placement. The result refers into m and must not outlive it.
const Placement& onlyChild(const ModuleData& m) {
    const SymbolDef* root = m.symbol(m.root);
    // A gtest ASSERT cannot be used in a function that returns a value, so the count is checked
    // with EXPECT. If the list is empty, at(0) below throws instead of reading past its end.
    EXPECT_TRUE(root && root->children.size() == 1);
    return root->children.at(0);
}

TEST(ModuleParser, ReadsWellFormedFiles) {
    // Together the rows cover each kind of placement content, and the defaults that apply when
    // keys are left out. Several sit exactly on a limit whose far side is in the refused table,
    // such as font size 500 against 501.
    const std::vector<Accepted> rows = {
        {"bare root", R"({"format":1,"root":"Root","symbols":{"Root":{}}})",
         [](const ModuleData& m) {
             ASSERT_EQ(m.root, "Root");
             // A failed ASSERT in here leaves only this lambda; the loop then goes on with the
             // next row.
             ASSERT_EQ(m.symbols.size(), 1u);
             const SymbolDef& root = m.symbols.at("Root");
             EXPECT_EQ(root.name, "Root");
             // The symbol is an empty object, so the single frame, the empty class and the empty
             // child list are all defaults.
             EXPECT_EQ(root.frames, 1);
             EXPECT_TRUE(root.className.empty());
             EXPECT_TRUE(root.children.empty());
         }},
        {"placement defaults span the owner", module(R"({"symbol":"B"})", 7, R"(,"B":{"class":"mainScene_1"})"),
         [](const ModuleData& m) {
             const Placement& p = onlyChild(m);
             // The content is a variant whose type tells the kind of placement; a plain string is
             // the name of the placed symbol. std::get throws if the placement was read as another
             // kind, which fails the test.
             EXPECT_EQ(std::get<std::string>(p.content), "B");
             EXPECT_EQ(p.firstFrame, 1);
             // With no "frames" key a placement lasts as long as the symbol that holds it. Root
             // has 7 frames here, so it spans 1 to 7, whatever the length of B.
             EXPECT_EQ(p.lastFrame, 7);
             EXPECT_TRUE(p.name.empty());
             EXPECT_EQ(p.x, 0);
             EXPECT_EQ(p.scaleX, 1);
             EXPECT_EQ(p.alpha, 1);
             EXPECT_TRUE(p.visible);
             EXPECT_EQ(m.symbols.at("B").className, "mainScene_1");
         }},
        {"placement with every key at its limits",
         module(
             R"({"shape":[],"name":"btn","x":-100000,"y":100000,"scaleX":-1,"scaleY":0.5,"alpha":0,"visible":false,"frames":[2,10000]})",
             10000),
         [](const ModuleData& m) {
             // x, y, alpha and the last frame lie exactly on their limits: -100001 for y, -0.1 for
             // alpha and 10001 frames are all refused in the other table. The last frame may equal
             // the owner's frame count, here 10000. A negative scale is allowed.
             const Placement& p = onlyChild(m);
             EXPECT_EQ(p.name, "btn");
             EXPECT_EQ(p.x, -100000);
             EXPECT_EQ(p.y, 100000);
             EXPECT_EQ(p.scaleX, -1);
             EXPECT_EQ(p.scaleY, 0.5);
             EXPECT_EQ(p.alpha, 0);
             EXPECT_FALSE(p.visible);
             EXPECT_EQ(p.firstFrame, 2);
             EXPECT_EQ(p.lastFrame, 10000);
         }},
        {"shape primitives", module(R"({"shape":[{"roundRect":[1,2,40,20],"radius":50,"fill":"#FF8000","fillAlpha":0.5,
                              "stroke":{"color":"#0000ff"}},
                             {"path":[[0,0],[10,5],[3,8]],"stroke":{"width":4,"color":"#000000","alpha":0.25}},
                             {"ellipse":[0,0,5,6]}]})"),
         [](const ModuleData& m) {
             // The line breaks inside the raw string are plain JSON whitespace and have no effect
             // on the result.
             const auto& prims = std::get<std::vector<Primitive>>(onlyChild(m).content);
             ASSERT_EQ(prims.size(), 3u);
             EXPECT_EQ(prims[0].kind, Primitive::Kind::RoundRect);
             EXPECT_EQ(prims[0].box, (Rect{1, 2, 40, 20}));
             EXPECT_EQ(prims[0].radius, 10);  // clamped to half the height
             ASSERT_TRUE(prims[0].fill);
             // The separate alpha key is folded into the colour, and the upper-case hex digits
             // read the same as lower-case ones.
             EXPECT_EQ(prims[0].fill->color, rgb(0xff8000, 0.5));
             ASSERT_TRUE(prims[0].stroke);
             // This stroke gives only a colour, so its width falls back to 1 and its alpha to the
             // default of rgb().
             EXPECT_EQ(prims[0].stroke->width, 1);
             EXPECT_EQ(prims[0].stroke->color, rgb(0x0000ff));
             EXPECT_EQ(prims[1].kind, Primitive::Kind::Path);
             EXPECT_EQ(prims[1].points, (std::vector<Point>{{0, 0}, {10, 5}, {3, 8}}));
             EXPECT_FALSE(prims[1].fill);
             EXPECT_EQ(prims[1].stroke->width, 4);
             EXPECT_EQ(prims[1].stroke->color, rgb(0x000000, 0.25));
             EXPECT_EQ(prims[2].kind, Primitive::Kind::Ellipse);
             // A primitive with neither fill nor stroke is still accepted, and both stay unset
             // instead of getting a default colour.
             EXPECT_FALSE(prims[2].fill);
             EXPECT_FALSE(prims[2].stroke);
         }},
        {"text field with its format",
         module(R"({"text":{"text":"Hello, \"cat\" [{ \u00e9","font":"Sans","size":500,"color":"#112233","bold":true,
                            "align":"center","width":200,"height":40,"input":true,"maxChars":12,"selectable":true,
                            "multiline":true}})"),
         [](const ModuleData& m) {
             const auto& t = std::get<TextSpec>(onlyChild(m).content);
             EXPECT_EQ(t.text, "Hello, \"cat\" [{ \xC3\xA9");
             EXPECT_EQ(t.format, (TextFormat{"Sans", 500, 0x112233, true, TextAlign::Center}));
             EXPECT_EQ(t.width, 200);
             EXPECT_EQ(t.height, 40);
             EXPECT_TRUE(t.input);
             EXPECT_EQ(t.maxChars, 12);
             EXPECT_TRUE(t.selectable);
             EXPECT_TRUE(t.multiline);
         }},
        {"text field defaults", module(R"({"text":{"text":")" + std::string(10000, 'a') + R"("}})"),
         [](const ModuleData& m) {
             const auto& t = std::get<TextSpec>(onlyChild(m).content);
             // 10000 characters is the longest text accepted; the refused table holds the same
             // field with 10001.
             EXPECT_EQ(t.text.size(), 10000u);
             // Only the text itself is given, so everything from here on checks a default.
             EXPECT_EQ(t.format, TextFormat{});
             EXPECT_EQ(t.width, 100);
             EXPECT_EQ(t.height, 30);
             EXPECT_FALSE(t.input);
             EXPECT_EQ(t.maxChars, 0);
             EXPECT_FALSE(t.selectable);
         }},
        {"an input field is selectable unless it says otherwise",
         module(R"({"text":{"input":true}},{"text":{"input":true,"selectable":false}})", 1),
         [](const ModuleData& m) {
             // There are two placements here, so onlyChild() would fail. The first field leaves
             // "selectable" out and takes it from "input"; the second shows that an explicit false
             // wins over that.
             const auto& children = m.symbol(m.root)->children;
             ASSERT_EQ(children.size(), 2u);
             EXPECT_TRUE(std::get<TextSpec>(children[0].content).selectable);
             EXPECT_FALSE(std::get<TextSpec>(children[1].content).selectable);
         }},
        {"image", module(R"({"image":{"path":"images/cat.png","width":64,"height":48.5}})"),
         [](const ModuleData& m) {
             const auto& i = std::get<ImageSpec>(onlyChild(m).content);
             EXPECT_EQ(i.path, "images/cat.png");
             EXPECT_EQ(i.width, 64);
             // Sizes may be fractional, unlike frame counts and frame ranges.
             EXPECT_EQ(i.height, 48.5);
         }},
        {"picture", module(R"({"picture":{"emoji":"\ud83d\udc31","word":"cat","width":80,"height":60}})"),
         [](const ModuleData& m) {
             const auto& p = std::get<PictureSpec>(onlyChild(m).content);
             // JSON writes a character beyond U+FFFF as two escapes, and the pair d83d dc31 must
             // be joined into the one character U+1F431. Half of such a pair on its own is
             // refused, as the lone surrogate row shows.
             EXPECT_EQ(p.emoji, "\U0001F431");
             EXPECT_EQ(p.word, "cat");
             EXPECT_EQ(p.width, 80);
             EXPECT_EQ(p.height, 60);
         }},
        {"shared symbol is no cycle",
         module(R"({"symbol":"A"},{"symbol":"B"})", 3, R"(,"A":{"children":[{"symbol":"B"}]},"B":{})"),
         [](const ModuleData& m) { EXPECT_EQ(m.symbols.size(), 3u); }},
    };
    for (const auto& row : rows) {
        // The trace adds the row's label to failures raised inside its check as well, which could
        // not otherwise tell which file they belong to.
        SCOPED_TRACE(row.label);
        // The error argument is left out: a caller that needs no reason may omit it.
        const auto m = parseModule(row.json);
        // This has to be an ASSERT, since the next step dereferences the result. A row that fails
        // to parse therefore ends the test, and later rows do not run.
        ASSERT_TRUE(m);
        row.check(*m);
    }
}

TEST(ModuleParser, NestingLimitIsCountedOutsideStrings) {
    // nested(2) gives "[[]]", so the argument is exactly the greatest depth reached.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(jsonNestingWithinLimit(nested(32)));
    EXPECT_FALSE(jsonNestingWithinLimit(nested(33)));
    // Braces and brackets share one count: 16 + 17 = 33 is over the limit although neither kind
    // reaches it alone. The text is never closed, so the depth is judged as it opens, without
    // waiting for valid JSON.
    EXPECT_FALSE(jsonNestingWithinLimit(std::string(16, '{') + std::string(17, '[')));
    // Brackets in strings, also after an escaped quote, are text.
    EXPECT_TRUE(jsonNestingWithinLimit("[\"\\\"" + std::string(40, '[') + "\"]"));
    // Here the backslash itself is escaped, so the quote after it does end the string. The 40
    // brackets that follow count, making 41 with the first. A scanner that took any quote after a
    // backslash as escaped would wrongly accept this.
    EXPECT_FALSE(jsonNestingWithinLimit("[\"\\\\\"" + std::string(40, '[')));
}

// Each limit just reached is accepted and just passed is refused.
TEST(ModuleParser, SizeLimits) {
    const auto symbols = [](int n) {  // n symbols: the root and n - 1 leaves it places
        std::string children, more;
        // For n = 3 the root places S1 and S2, and `more` becomes ,"S1":{},"S2":{}. The numbering
        // starts at 1 because the root is itself one of the n symbols.
        for (int i = 1; i < n; ++i) {
            children += (i > 1 ? "," : "") + std::string(R"({"symbol":"S)") + std::to_string(i) + "\"}";
            more += ",\"S" + std::to_string(i) + "\":{}";
        }
        return module(children, 1, more);
    };
    // Root, m instances of A with k leaves each, and r leaves of its own: 1 + m * (1 + k) + r clips.
    const auto clips = [](int m, int k, int r) {
        // Both m and r must be at least 1: an empty repeat() would leave a stray comma in the
        // list, and the file would be refused as bad JSON instead of for its size.
        return module(repeat(R"({"symbol":"A"})", m) + "," + repeat(kBox, r), 1,
                      R"(,"A":{"children":[)" + repeat(kBox, k) + "]}");
    };
    // Whitespace keeps the document valid, so only the file size can refuse it. (The exact
    // 64 MiB twin is left out: lexing it takes seconds under the sanitizers.)
    const std::string small = module(kBox);
    // The length of the small module is taken off so that the two together come to exactly one
    // byte more than 64 MiB.
    const std::string padding(64 * 1024 * 1024 + 1 - small.size(), ' ');
    // Each refused row passes only one limit. 20001 symbols need just 20000 placements, which are
    // still allowed. The clip rows give A 19998 children and the root 19 or 20, well within the
    // limit on children, while the totals come to 1 + 10 * 19999 + 9 = 200000 and one more.
    const struct {
        const char* label;
        std::string json;
        bool accepted;
    } rows[] = {
        {"20000 symbols", symbols(20000), true},
        {"20001 symbols", symbols(20001), false},
        {"20000 children", module(repeat(kBox, 20000)), true},
        {"20001 children", module(repeat(kBox, 20001)), false},
        {"200000 clips", clips(10, 19998, 9), true},
        {"200001 clips", clips(10, 19998, 10), false},
        {"64 MiB and a byte", small + padding, false},
    };
    // Comparing has_value() with the expected flag lets accepted and refused files share one loop.
    // The label is printed, not the text, which can run to 64 MiB.
    for (const auto& row : rows) EXPECT_EQ(parseModule(row.json).has_value(), row.accepted) << row.label;
}

TEST(ModuleParser, SafeRelativePaths) {
    // Dots are refused only when "." or ".." makes up a whole segment between slashes; "c..d" and
    // ".e" are ordinary names.
    for (const char* ok : {"cat.png", "images/cat.png", "a/b/c..d/.e"}) EXPECT_TRUE(isSafeRelativePath(ok)) << ok;
    // Besides dot segments, this covers empty segments, whether from a leading, doubled or
    // trailing slash, and the backslash, which is a separator on Windows.
    for (const char* bad : {"", "/cat.png", "..", "../cat.png", "images/..", "./cat.png", "images/./cat.png",
                            "images//cat.png", "images/", "images\\cat.png"})
        EXPECT_FALSE(isSafeRelativePath(bad)) << bad;
    // The length is given by hand: 7 characters, the NUL and the "x" make 9. Built from the
    // literal alone, the view would stop at the NUL and hold just "cat.png", which is accepted
    // above.
    EXPECT_FALSE(isSafeRelativePath(std::string_view("cat.png\0x", 9)));
}

}  // namespace
}  // namespace stage
