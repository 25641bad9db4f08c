#pragma once
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/TimeOperators.h"
#include "engine/rx/Unit.h"
