<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Language</name>
    <message>
        <source>My locale</source>
        <translation>en</translation>
    </message>
    <message>
        <source>My language</source>
        <translation>English</translation>
    </message>
</context>
</TS>
