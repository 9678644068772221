/*
 * Assembles the whole line first, then writes it to standard error, resuming after a partial write
 * or an interrupted call.
 */
#include "stage/Report.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace stage {

void reportProblem(std::string_view line) {
    std::string text = "english-course: ";
    text += line;
    text += '\n';
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Any other failure drops the rest of the line.
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace stage
