#pragma once
#include "frontend/NewAddCoreText.h"
