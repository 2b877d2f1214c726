// What the dialogs share of GTK.
#pragma once

// Lets GTK finish what closing a dialog started (unmapping its window), so
// that no dead dialog stays on screen while the caller goes on.
void vnGtkDrainEvents();
