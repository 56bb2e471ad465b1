#pragma once

// Raises the number of files the program may open at once as far as the
// system allows, and tells whether that is enough for the window. When it is
// not, says so on standard error: the toolkit would otherwise stop half-way
// with a window that stays black, or end the program. To be called before
// the application object exists.
bool enoughOpenFilesForTheWindow();
