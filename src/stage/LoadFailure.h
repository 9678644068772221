// Why a module could not be loaded: the file, what kind of trouble, and the reason with its place
// in the file. Loaders send it with their failure event; screens show it to the learner.
#pragma once

#include <string>

namespace stage {

struct LoadFailure {
    enum class Kind {
        Missing,  // no such file
        Refused,  // not a file the course opens: outside the folder, a named pipe, a folder
        Damaged,  // read, but not a well-formed module, or not one this program can run
    };
    std::string module;  // "contents/mainScenes/units/unit3/review"
    std::string file;    // "contents/mainScenes/units/unit3/review.json"
    Kind kind = Kind::Damaged;
    // Damaged: "line 3, column 14: the text ends in the middle of a value". Refused: what the file
    // is, "is a named pipe, not a regular file".
    std::string reason;

    // "contents/…/review.json is damaged: line 3, column 14: …", one line for standard error.
    std::string describe() const {
        switch (kind) {
        case Kind::Missing:
            return file + " is missing";
        case Kind::Refused:
            return file + " " + reason;
        case Kind::Damaged:
            break;
        }
        return file + " is damaged: " + reason;
    }
};

}  // namespace stage
