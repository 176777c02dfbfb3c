// A program of the core library alone. The build links every object of the core into it, with
// nothing of the widget side: a core source that calls what only the widget side defines makes
// this link fail, and so the build.
int main()
{
    return 0;
}
