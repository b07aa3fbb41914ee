/*
 * Runs a command inside a chain of handlers that turns whatever it throws into an error message
 * and a false result.
 */
#include "editor/CommandGuard.h"

#include "render/geometry/Numbers.h"
#include "editor/UserPrompts.h"

#include <exception>

bool Guard(TUserPrompts& prompts, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const EConvertError& e) {
        prompts.ShowError(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        prompts.ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        // A thrown value outside std::exception offers no text to show.
        prompts.ShowError(QStringLiteral("Unknown error"));
    }
    return false;
}
