// The story modules: a panel with the story's title and the reader, whose eight frames are the
// story's pages, each a picture and the words its narration reads, with the player's controls.
#include "Sections.h"

namespace content {

using namespace palette;
using namespace section;

namespace {

constexpr int kPages = 8;

struct StoryPage {
    art::Drawing drawings[2];
    const char* text;
};

struct Story {
    const char* title;
    std::array<StoryPage, kPages> pages;
};

const std::array<Story, course::kStories> kStories{{
    {"The Cat in the Little House",
     {{{{{art::house, kSun}, {art::cat, kSky}},
        "This is a little yellow house. A little cat lives in the house. The cat is grey and her name is Mimi."},
       {{{art::cat, kSky}, {art::sun, kSun}},
        "It is morning and the sun is hot. Mimi opens her eyes. She is hungry and she wants her breakfast."},
       {{{art::cup, kSky}, {art::egg, kPanel}},
        "Mimi looks in her cup. The cup is empty. There is an egg on the table, but cats do not like eggs."},
       {{{art::door, kBerry}, {art::tree, kLeaf}},
        "Mimi goes out of the red door. She sees a big green tree in the garden. She climbs up the tree."},
       {{{art::tree, kLeaf}, {art::bug, kBerry}},
        "There is a ladybird on a leaf. Hello, ladybird, says Mimi. The ladybird flies away into the sky."},
       {{{art::fish, kSky}, {art::house, kSun}},
        "Mimi climbs down the tree. She can smell a fish. The smell comes from the kitchen of the house."},
       {{{art::fish, kSky}, {art::cup, kSky}},
        "A girl puts a fish in Mimi's cup. Thank you, says Mimi. She eats the fish and she drinks some milk."},
       {{{art::cat, kSky}, {art::heart, kBerry}},
        "Now Mimi is happy. She sits in the sun and she washes her face. Then she goes to sleep. The end."}}}},
    {"Rex and the Red Ball",
     {{{{{art::dog, kSun}, {art::ball, kBerry}},
        "This is Rex. Rex is a brown dog. He has a red ball, and he loves his red ball very much."},
       {{{art::ball, kBerry}, {art::tree, kLeaf}},
        "Rex plays with his ball in the park. He runs and he jumps. The ball goes up, up, up into a tree."},
       {{{art::tree, kLeaf}, {art::dog, kSun}},
        "Oh no, says Rex. My ball is in the tree. Dogs cannot climb trees. Rex sits down and he is sad."},
       {{{art::cat, kSky}, {art::tree, kLeaf}},
        "A cat comes to the tree. What is the matter, asks the cat. My ball is in the tree, says Rex."},
       {{{art::cat, kSky}, {art::ball, kBerry}},
        "Cats can climb trees, says the cat. She climbs up the tree and she pushes the ball with her paw."},
       {{{art::ball, kBerry}, {art::dog, kSun}},
        "The ball falls down from the tree. Rex catches it in his mouth. Thank you, cat, says Rex."},
       {{{art::dog, kSun}, {art::cat, kSky}},
        "Let us play together, says Rex. The dog and the cat play with the red ball all afternoon."},
       {{{art::heart, kBerry}, {art::sun, kSun}},
        "Now Rex has a ball and a friend. He is a very happy dog. Friends help friends. The end."}}}},
    {"The Little Red Car",
     {{{{{art::car, kBerry}, {art::house, kPanel}},
        "This is a little red car. The car lives in a white house with Mister Brown. It is a good car."},
       {{{art::car, kBerry}, {art::sun, kSun}},
        "Today the sun is out. Mister Brown wants to go to the sea. Come on, little car, he says. Let us go."},
       {{{art::car, kBerry}, {art::tree, kLeaf}},
        "The car goes down the road. It goes past a big tree and a green field. Beep, beep, says the car."},
       {{{art::flower, kSun}, {art::bug, kBerry}},
        "There are yellow flowers in the field. A ladybird sits on a flower. She waves at the little car."},
       {{{art::car, kBerry}, {art::drum, kSky}},
        "Bang! What is that noise? The car stops. One of its wheels is flat. Oh dear, says Mister Brown."},
       {{{art::box, kSun}, {art::car, kBerry}},
        "Mister Brown takes a box out of the car. He puts a new wheel on the car. Now the car can go again."},
       {{{art::fish, kSky}, {art::sun, kSun}},
        "At last they are at the sea. The water is blue and there are fish in it. Mister Brown has a swim."},
       {{{art::house, kPanel}, {art::car, kBerry}},
        "In the evening the little red car goes home. It is tired and it goes to sleep. The end."}}}},
    {"The Kite and the Ladybird",
     {{{{{art::kite, kBerry}, {art::flower, kBerry}},
        "Anna has a new kite. It is red and it has a long tail. Anna takes her kite to the hill."},
       {{{art::kite, kBerry}, {art::sun, kSun}},
        "The wind is strong today. Anna runs and the kite goes up into the sky. It flies high over the hill."},
       {{{art::bug, kBerry}, {art::flower, kBerry}},
        "A little ladybird sits on a flower. She looks at the kite. I want to fly high like the kite, she says."},
       {{{art::bug, kBerry}, {art::kite, kBerry}},
        "The ladybird flies up and up. She sits on the tail of the kite. Now she is very high in the sky."},
       {{{art::leaf, kLeaf}, {art::tree, kLeaf}},
        "She can see the trees and the houses. They are very small. She can see a river and a green field."},
       {{{art::kite, kBerry}, {art::tree, kLeaf}},
        "Oh no! The wind stops. The kite comes down, down, down. It falls into a tree and the ladybird falls too."},
       {{{art::flower, kBerry}, {art::bug, kBerry}},
        "But ladybirds can fly. She opens her little wings and she flies down to her flower. She is safe."},
       {{{art::kite, kBerry}, {art::heart, kBerry}},
        "Anna gets her kite out of the tree. Goodbye, kite, says the ladybird. It was a good day. The end."}}}},
    {"The Bus to the Zoo",
     {{{{{art::bus, kSun}, {art::flag, kBerry}},
        "It is Monday. The children go to the zoo today. They get on a big yellow bus with their teacher."},
       {{{art::bus, kSun}, {art::tree, kLeaf}},
        "The bus goes through the town and past the park. The children sing songs and they look out of the windows."},
       {{{art::flag, kBerry}, {art::lion, kSun}},
        "Here is the zoo. There is a red flag on the gate. The children get off the bus. They are very happy."},
       {{{art::lion, kSun}, {art::sun, kSun}},
        "First they see a lion. The lion is big and yellow. He is sleeping in the sun. Shh, says the teacher."},
       {{{art::fish, kSky}, {art::jellyfish, kSky}},
        "Then they see the fish and the jellyfish. The water is blue. The fish are orange and the jellyfish are pink."},
       {{{art::apple, kBerry}, {art::juice, kSun}},
        "It is time for lunch. The children sit under a tree. They eat apples and sandwiches and they drink juice."},
       {{{art::lion, kSun}, {art::drum, kSky}},
        "Roar! The lion wakes up. He is very loud. The children laugh. Goodbye, lion, they say."},
       {{{art::bus, kSun}, {art::house, kSun}},
        "The yellow bus takes the children back to school. They are tired, but it was a great day. The end."}}}},
}};

const std::array<const char*, course::kStories> kNumbers{"one", "two", "three", "four", "five"};

constexpr double kControlsY = 657;  // the middle of the seek bar the reader draws

// A round player button with an icon, centred on its origin.
Symbol& playerButton(ModuleFile& m, const std::string& symbol, std::vector<Json> icon) {
    Symbol& s = m.symbol(symbol);
    std::vector<Json> shapes{stroked(ellipse(-28, -28, 56, 56, kSun), art::kOutline, kInk)};
    for (Json& j : icon) shapes.push_back(std::move(j));
    s.shape(std::move(shapes));
    return s;
}

}  // namespace

void writeStory(const std::filesystem::path& appDir, int story, Recordings& recordings) {
    const Story& data = kStories[static_cast<std::size_t>(story - 1)];
    const std::string n = std::to_string(story);
    const std::string sounds = "sounds/story" + n + "/";
    ModuleFile m{course::storyPath(story)};

    Symbol& root = m.symbol("StoryRoot");
    art::panel(root, kPanelX, kPanelY, kPanelW, kPanelH);
    art::label(root, "Story " + n + ": " + data.title, 440, 136, 760, {.size = 38, .color = kBerry, .bold = true});
    root.instance("StoryReader", "container_mc_1", 0, 0);
    recordings.add(m, sounds + "add.mp3",
                   std::string("Story ") + kNumbers[static_cast<std::size_t>(story - 1)] + ". " + data.title +
                       ". Press play and listen to each page.");

    Symbol& reader = m.symbol("StoryReader", "container_mc_1", kPages);
    // A groove under the seek bar that the reader draws, so that its white handle shows in full.
    reader.shape({roundRect(390, 637, 356, 41, 14, kInk, 0.35)});
    for (int k = 1; k <= kPages; ++k) {
        const StoryPage& page = data.pages[static_cast<std::size_t>(k - 1)];
        const std::string name = "Page" + std::to_string(k);
        reader.instance(name, name, 0, 0)["frames"] = {k, k};
        Symbol& art = m.symbol(name);
        art::label(art, "Page " + std::to_string(k) + " of " + std::to_string(kPages), 900, 136, 160, {.size = 24});
        art::scene(art, 112, 172, 800, 304, page.drawings);
        art.text(page.text, 112, 494, 800, 132, {.size = 28})["text"]["multiline"] = true;
        recordings.add(m, sounds + "word" + std::to_string(k - 1) + ".mp3", page.text);
    }

    // The controls come after the pages, so a page shown later stands beneath them and the seek bar.
    addPageButtons(m, reader, kControlsY);
    playerButton(m, "StopButton", {rect(-11, -11, 22, 22, kInk)});
    playerButton(m, "PlayButton", {art::polygon({{-8, -14}, {-8, 14}, {15, 0}}, kInk)});
    playerButton(m, "PauseButton", {rect(-12, -13, 8, 26, kInk), rect(4, -13, 8, 26, kInk)});
    reader.instance("StopButton", "stop_btn", 262, kControlsY);
    reader.instance("PlayButton", "play_btn", 336, kControlsY);
    // Play shows when the story opens; the reader swaps the two as the narration starts and stops.
    reader.instance("PauseButton", "pause_btn", 336, kControlsY)["visible"] = false;

    m.setRoot("StoryRoot");
    m.write(appDir);
}

}  // namespace content
