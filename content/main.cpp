// The content builder: reads and checks the course content source, then writes every module file
// of the course into the application folder and the list of recordings that the recordings
// script speaks and encodes. Content that fails a check is refused before any file is written.
#include <exception>
#include <filesystem>
#include <iostream>

#include "CourseCheck.h"
#include "ModuleWriter.h"
#include "SectionContent.h"
#include "ShellContent.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: content_builder APP_DIR COURSE_DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path appDir = argv[1];
        const content::CourseSource source = content::readCheckedCourse(argv[2]);
        content::Recordings recordings;
        content::writeShell(appDir, source);
        content::writeSections(appDir, source, recordings);
        recordings.write(appDir);
    } catch (const std::exception& e) {
        std::cerr << "content_builder: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
