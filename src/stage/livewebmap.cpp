/*
 * Makes the web map through an installed function, or gives null.
 */
#include "stage/livewebmap.h"

LiveWebMap *(*LiveWebMap::maker)() = nullptr;

LiveWebMap *LiveWebMap::make()
{
    return maker ? maker() : nullptr;
}
