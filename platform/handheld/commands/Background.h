// The background image: when it holds a picture, every frame's back buffer
// starts as a copy of it. The background commands load and grab it.
#pragma once

#include "platform/handheld/SpriteImage.h"

extern SpriteImage BackgroundSprite;

// Copies the background into the back buffer; false when there is none.
// The application's frame start calls it.
bool RefillFromBackground();
