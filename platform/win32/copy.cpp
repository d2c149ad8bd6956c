// Win32 only
