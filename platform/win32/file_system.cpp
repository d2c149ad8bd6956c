// Win32 only: placeholder
