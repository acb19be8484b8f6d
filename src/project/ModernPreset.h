#pragma once

#include <QString>

#include <utility>
#include <vector>

// "Modern pages": the choices that make a gallery for today's browsers and
// phones, turned on together by `lumafold new --modern` and the window's
// button: pages that fit any screen, lazily loaded pictures, keyboard
// paging, movies in the browser's own player, no location in the pictures,
// small pictures kept small. Every other setting stays as it is.

// The settings by name, each with its value in stored form.
const std::vector<std::pair<QString, QString>> &ModernPagesSettings();
