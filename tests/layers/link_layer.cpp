// Built once per library, linked with the whole library and only the libraries
// below it: an object of the library that calls upward leaves an undefined
// symbol and the program does not link. Running it proves nothing more.
int main()
{
    return 0;
}
