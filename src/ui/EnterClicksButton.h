#pragma once

// Makes Enter (either key) on a focused push button click it, in every window of the
// program, as the old runtime did; Qt does so only for the buttons of dialogs. Installed
// once on the application, by the application's start; installing it again changes
// nothing.
namespace EnterClicksButton {

void install();

} // namespace EnterClicksButton
