// The explorer writes its values in the shortest decimals the menu reads
// back, from the one writer the page's links use as well.
#pragma once

#include "host/common/ShortestDecimal.h"
