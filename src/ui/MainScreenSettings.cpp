#include "ui/MainScreenSettings.h"

namespace sw {

MainScreenSettings* MainScreenSettings::instance = nullptr;

void MainScreenSettings::Awake() { }
void MainScreenSettings::OpenBackgroundMenu() { }
void MainScreenSettings::CloseBackgroundMenu() { }
void MainScreenSettings::SetStartPositionAllElements() { }

}  // namespace sw
