#include "menus/exit_on_click.h"

#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

// Quits on the desktop as on phones: a button that says exit and does nothing would
// leave the player stuck.
void ExitOnClick::Exit() { engine().Quit(); }

namespace {

const bool kRegistered =
    RegisterComponent<ExitOnClick>("ExitOnClick", [](auto& t) { t.Operation("Exit", &ExitOnClick::Exit); });

}  // namespace
}  // namespace fennec
