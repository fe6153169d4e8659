/*
 * Desktop platform that keeps the program folder and derives the tool folder from it once, at
 * construction.
 */
#include "ui/desktop_platform.h"

#include <utility>

#include "misc/process_check.h"

namespace ks::ui {

DesktopPlatform::DesktopPlatform(std::string programFolder)
    : programFolder_(std::move(programFolder)), toolFolder_(DecideToolFolder(programFolder_)) {}

bool DesktopPlatform::isGameRunning() const { return GameRunning(); }

}  // namespace ks::ui
