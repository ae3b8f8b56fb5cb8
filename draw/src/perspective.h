// SPDX-License-Identifier: MIT
// The camera of the x and y turns: this far in front of the text plane, in
// 1/64 script pixel (the distance the common renderers use). The HTML
// preview's page build reads the number from this file too.
#ifndef TSDRAW_PERSPECTIVE_H
#define TSDRAW_PERSPECTIVE_H

#define TSDRAW_PERSPECTIVE_DISTANCE_64THS 20000

#endif
