/*
 * Builds a small module in a temporary folder, binds its page class and loads it, so that dragging
 * can be tested without the course's own files. A press on an item starts the drag and adds a
 * release listener to the stage; the release removes that listener and ends the drag, and both
 * steps go into the log.
 */
#include "support/DragFixture.h"

#include <stdexcept>

#include "content/ModuleWriter.h"
#include "stage/Stage.h"

namespace support {

void DragPage::onFrame(int frame) {
    if (frame != 1) return;
    clip().stop();
    for (const auto& child : clip().children())
        if (child->name().starts_with("drag")) {
            listen(*child, stage::EventType::Press, "dragObj", [this](stage::Event& e) { pick(*e.currentTarget); });
            child->makeButton();
        }
}

void DragPage::pick(stage::Clip& item) {
    currentObj = item;
    log.push_back("pick " + item.name());
    item.startDrag();
    // Listening on the stage rather than the item ends the drag wherever the pointer is released.
    listen(stage(), stage::EventType::Release, "dropObj", [this](stage::Event&) { drop(); });
}

void DragPage::drop() {
    unlisten(stage(), stage::EventType::Release, "dropObj");
    // The reference is asked again at the drop and may give null; then nothing is logged.
    if (stage::Clip* item = currentObj.get()) {
        item->stopDrag();
        log.push_back("drop " + item->name());
    }
}

namespace {
content::ModuleFile dragModule() {
    content::ModuleFile m("drag");
    content::Symbol& page = m.symbol("Page", "DragPage");
    page.instance("Target", "drop0", 300, 200);
    page.instance("Target", "drop1", 550, 200);
    page.instance("Target", "edge", 990, 600);
    for (int n = 0; n < 3; ++n) page.instance("Item", "drag" + std::to_string(n), 100 + n * 150, 450);
    // Added after the items, so it lies above them: it spans 380 to 520 across and 430 to 520
    // down, while the artwork of "drag2" starts at (410, 455).
    page.instance("Cover", "cover", 380, 430);
    m.symbol("Target").shape({content::rect(0, 0, 120, 90, 0xdddddd)});
    m.symbol("Item").shape({content::rect(10, 5, 60, 40, 0xffb703)});
    m.symbol("Cover").shape({content::rect(0, 0, 140, 90, 0x8ecae6)});
    return m;
}
}  // namespace

DragFixture::DragFixture() : h(app.path()) {
    app.write(dragModule());
    // The class must be bound before the load that creates the page.
    h.stage().classes().add<DragPage>("drag", "DragPage");
    loader_ = &h.load("drag");
}

DragPage& DragFixture::page() {
    stage::Clip* root = loader_->content();
    auto* script = root ? root->script<DragPage>() : nullptr;
    if (!script) throw std::runtime_error("the drag page did not load");
    return *script;
}

}  // namespace support
