// The content builder: writes every module file of the course into the application folder and
// the list of recordings that the recordings script speaks and encodes.
#include <exception>
#include <filesystem>
#include <iostream>

#include "ModuleWriter.h"
#include "SectionContent.h"
#include "ShellContent.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: content_builder APP_DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path appDir = argv[1];
        content::Recordings recordings;
        content::writeShell(appDir);
        content::writeSections(appDir, recordings);
        recordings.write(appDir);
    } catch (const std::exception& e) {
        std::cerr << "content_builder: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
