// Test seam of the software GL: the calls the program made that show in the
// picture's timing (glFlush, glClear with its mask, texture images written)
// and the texture images themselves.
//
// Journal lines are "glFlush", "glClear 0x100" and "image N" (an image
// written for texture name N). A test in the same process starts the journal
// with StartCallJournal; a whole-program test sets CORVANE_SOFTGL_JOURNAL to
// a file path before the program starts, and every line is appended to that
// file as it happens, so lines from static destructors after exit are there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace softgl::testing {

// Empties the journal and records from now on.
void StartCallJournal();
std::vector<std::string> CallJournal();

// The image of texture `name` as written (kTextureSide rows, row 0 first);
// false when there is no current context or the name has no image.
bool ReadTextureImage(unsigned name, std::uint16_t* texels);

// How many of the program's texture names name a texture now in the current
// context: given out by glGenTextures, bound, and not deleted since (the
// kit's own texture for taking in the back buffer is not counted). 0
// without a context.
int LiveTextureNames();

}  // namespace softgl::testing
