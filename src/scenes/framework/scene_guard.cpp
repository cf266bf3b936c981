/*
 * Turns a thrown failure into a false return by trying the handlers from top to bottom; a type not
 * listed here passes on to the caller.
 */
#include "scenes/framework/scene_guard.h"

#include <exception>
#include <new>
#include <string>

#include "foundation/error_log.h"
#include "foundation/fatal_error.h"

bool RunGuarded(const std::function<void()>& operation) {
    try {
        operation();
        return true;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must come first.
        ReportOutOfMemory();
    } catch (const char* text) {
        ErrorLogFAndClose("%s", text ? text : "");
    } catch (const std::string& text) {
        ErrorLogFAndClose("%s", text.c_str());
    } catch (const std::exception& failure) {
        ErrorLogFAndClose("%s", failure.what());
    }
    return false;
}
