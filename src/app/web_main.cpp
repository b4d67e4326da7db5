// The program in a web page: the editor on the emulated PC behind the page's
// host. The page has mounted the program's folder (kept in the browser) and
// made it the current one; the data files lie in /data.
#include <emscripten.h>
#include <sys/stat.h>

#include "editor/editor.h"
#include "platform/pc/emulated_pc.h"
#include "platform/web/web_host.h"

EM_JS(void, page_program_ended, (int status), { Module.page.programEnded(status); });

int main() {
    // No shell handed the page a file-creation mask, and Emscripten's own
    // masks every permission: files saved would be unreadable.
    umask(022);
    static platform::WebHost host;
    platform::pc().attach(&host);
    set_data_directories({"/data"});
    const int status = mosak::main();
    platform::pc().attach(nullptr);
    page_program_ended(status);
    return status;
}
