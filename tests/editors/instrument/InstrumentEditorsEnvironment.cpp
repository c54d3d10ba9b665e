// The instrument editor tests build instruments of every kind and read the
// shipped English texts, loaded as at start-up.
#include "support/GeneratorKindsEnvironment.h"
