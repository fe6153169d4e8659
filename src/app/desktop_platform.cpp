/*
 * Keeps the program folder and derives the tool folder from it once; programFolder_ is declared
 * before toolFolder_, whose initializer reads it.
 */
#include "app/desktop_platform.h"

#include <utility>

#include "misc/process_check.h"

namespace ks {

DesktopPlatform::DesktopPlatform(std::string programFolder)
    : programFolder_(std::move(programFolder)), toolFolder_(DecideToolFolder(programFolder_)) {}

bool DesktopPlatform::isGameRunning() const { return GameRunning(); }

}  // namespace ks
