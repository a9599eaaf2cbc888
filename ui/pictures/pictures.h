#pragma once

#include <QIcon>

#include "interfaces.h"

// The 24 x 24 pictures of the five buttons, with a 48 x 48 version for 200 % scaling. The
// background is transparent; QIcon derives the greyed disabled look.
QIcon ButtonPicture(demo::Button button);

// The program's icon in 16, 24, 32 and 48 pixels.
QIcon AppIcon();
