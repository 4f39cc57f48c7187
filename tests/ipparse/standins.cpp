// TEST-ONLY: the same stand-ins as the property tests use.
#include "../properties/standins.cpp"
