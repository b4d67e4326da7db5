// The program in a web page: the editor on the emulated PC behind the page's
// host. The page has filled the program's folder and its recovery folder
// from what the browser keeps, and made the first the current one; the data
// files lie in /data.
#include <emscripten.h>
#include <sys/stat.h>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "editor/files/open_request.h"
#include "editor/files/recovery.h"
#include "editor/history/history.h"
#include "platform/files/save_folders.h"
#include "platform/pc/emulated_pc.h"
#include "platform/web/web_host.h"

EM_JS(void, page_program_ended, (int status), { Module.page.programEnded(status); });

// What the page asks of the program between its turns.
extern "C" {

// The page may be closed or hidden at any moment: the recovery folder then
// holds the last whole step's unsaved pattern.
EMSCRIPTEN_KEEPALIVE void page_keep_unsaved_work() { keep_unsaved_work_now(); }

// Whether leaving the page now would lose work.
EMSCRIPTEN_KEEPALIVE int page_has_unsaved_work() { return pattern_unsaved() ? 1 : 0; }

// A file of the folder chosen in the page's list, its name in the code page.
EMSCRIPTEN_KEEPALIVE void page_open_file(const char* name) { request_open(name); }

// Whether a dialog takes every key now; otherwise the page leaves the keys the
// program has no use for to the browser.
EMSCRIPTEN_KEEPALIVE int page_takes_every_key() { return dialog_open() ? 1 : 0; }

// The characters of the program's code page, for the names of its files.
EMSCRIPTEN_KEEPALIVE const uint16_t* page_code_page() { return platform::cp437_to_unicode; }

}

int main() {
    // No shell handed the page a file-creation mask, and Emscripten's own
    // masks every permission: files saved would be unreadable.
    umask(022);
    static platform::WebHost host;
    platform::pc().attach(&host);
    set_data_directories({"/data"});
    // A typed name reaches no file of the page's own.
    platform::save_only_within({"/mosak", "/recovery"});
    keep_unsaved_work_in("/recovery");
    const int status = mosak::main();
    platform::pc().attach(nullptr);
    page_program_ended(status);
    return status;
}
