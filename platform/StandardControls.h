#pragma once

// The standard control classes "Button", "Edit", "Static", "ComboBox" (and
// "ComboLBox", the dropped-down list of a combo box) and "ListView", and the
// windowed message boxes.

// Registers the standard control classes; later calls do nothing.
void RegisterStandardControlClasses();

// TRUE installs the message-box presenter that shows a modal dialog on the open
// UI session; FALSE puts back the headless form. A UI session calls it when it
// opens and closes.
void InstallWindowedMessageBoxes(bool install);
