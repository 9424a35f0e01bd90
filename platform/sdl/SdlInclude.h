// The SDL headers, included through here only. SDL_stdinc.h includes <math.h>, whose C++
// wrapper brings std::lerp into the global namespace, where it clashes with the engine's
// lerp(); <cmath> declares everything SDL needs, so the wrapper is skipped.
#pragma once

#include <cmath>
#ifndef _GLIBCXX_MATH_H
#define _GLIBCXX_MATH_H 1
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
