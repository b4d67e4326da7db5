// Starting the editor with a picture to open, as a desktop starts it for a
// file: the editor itself takes no arguments, so the name waits here.
#include "editor/editor.h"
#include "editor/files/pattern_files.h"

namespace {
const char* start_picture = nullptr;
}  // namespace

int mosak::main(const char* picture) {
    start_picture = picture;
    const int status = main();
    start_picture = nullptr;
    return status;
}

void open_start_picture() {
    const char* picture = start_picture;
    start_picture = nullptr;
    if (picture) open_document(picture);
}
