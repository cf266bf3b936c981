#pragma once

// Registers the creator of every scene this program has with the scene
// manager, which creates scenes by type.
void RegisterGameScenes();
