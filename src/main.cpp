#include "app/Version.h"

#include <cstdio>

int main()
{
    std::printf("Orrendale %s\n", GameVersion());
    return 0;
}
