<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Language</name>
    <message>
        <source>My locale</source>
        <translation>zh_TW</translation>
    </message>
    <message>
        <source>My language</source>
        <translation>繁體中文</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <comment>Menu title</comment>
        <translation>[zh_TW] File</translation>
    </message>
</context>
</TS>
