// The game's side of the main loop: every process step and every frame serve
// exactly one screen, in this order of priority: the between-stage caption,
// the running game (unless it has handed control to the menu), the title
// screen.
#pragma once

// One process step of the screen in charge. A game that has ended is
// committed to the profile and freed in the step that ended it.
void ProcessScreens();

// Draws the screen in charge (drawing library).
void RenderScreens();

// The application lost or got the focus: a running game pauses itself, and
// leaves that pause again only when the settings ask for it.
void DeactivateScreens();
void ActivateScreens();

// The profile's half of SaveAll: nothing while no profile has been loaded.
void SaveProfile();

// Hands the routines above, and the game's part of the loading step, to the
// main form (drawing library, since it installs RenderScreens).
void InstallMainLoop();
