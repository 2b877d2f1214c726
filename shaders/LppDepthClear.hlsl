// Light pre-pass: writes the empty G-buffer value over the whole screen.
//
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
// [VORN_END]

struct VS_OUTPUT
{
    float4 Position : POSITION;
};

VS_OUTPUT VS(float4 Position : POSITION)
{
    VS_OUTPUT output;
    output.Position = Position;
    return output;
}

struct PS_OUTPUT
{
    float4 Normal : COLOR0;
    float4 Depth  : COLOR1;
};

PS_OUTPUT PS()
{
    PS_OUTPUT output;
    output.Normal = float4(0, 0.5, 0, 0);
    output.Depth = float4(1, 0, 0, 0);
    return output;
}
